#pragma once

// Keeps the pipeline library linked.
namespace hbpipe {
void load();
}  // namespace hbpipe
