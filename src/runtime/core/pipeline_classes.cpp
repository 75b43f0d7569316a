/*
 * Keeps one process-wide map from class names to factories. Registering a name again replaces its
 * factory, and the map is built on first use, so static initialisers can register.
 */
#include "runtime/core/pipeline_classes.h"

#include <map>

#include "runtime/core/pipeline.h"

namespace rt {
namespace {
std::map<std::string, PipelineFactory>& classes() {
  static std::map<std::string, PipelineFactory> c;
  return c;
}
}  // namespace

void register_pipeline_class(const std::string& class_name, PipelineFactory factory) {
  classes()[class_name] = std::move(factory);
}

std::unique_ptr<Pipeline> create_pipeline(const std::string& class_name) {
  auto it = classes().find(class_name);
  return it == classes().end() ? nullptr : it->second();
}

}  // namespace rt
