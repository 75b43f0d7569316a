#pragma once

#include <functional>
#include <memory>
#include <string>

namespace rt {

class Pipeline;

// Pipeline object classes by name, so that code can create one it does not link against.
using PipelineFactory = std::function<std::unique_ptr<Pipeline>()>;
void register_pipeline_class(const std::string& class_name, PipelineFactory factory);
// nullptr when no class of that name is registered.
std::unique_ptr<Pipeline> create_pipeline(const std::string& class_name);

}  // namespace rt
