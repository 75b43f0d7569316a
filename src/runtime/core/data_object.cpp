/*
 * Keeps a copy of each definition in a map by name, created on first use so that registration also
 * works during static initialization; replacing a definition frees the old one.
 */
#include "runtime/core/data_object.h"

#include <map>
#include <memory>

namespace rt {
namespace {

std::map<std::string, std::unique_ptr<DataObjectDef>>& registry() {
  static std::map<std::string, std::unique_ptr<DataObjectDef>> defs;
  return defs;
}

}  // namespace

void register_data_object(const DataObjectDef& def) {
  registry()[def.name] = std::make_unique<DataObjectDef>(def);
}

const DataObjectDef* find_data_object(const std::string& name) {
  auto it = registry().find(name);
  return it == registry().end() ? nullptr : it->second.get();
}

}  // namespace rt
