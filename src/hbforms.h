#pragma once

// Keeps the window library linked: its windows register themselves when it is loaded.
namespace hbforms {
void load();
}  // namespace hbforms
