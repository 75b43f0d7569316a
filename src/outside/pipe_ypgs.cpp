/*
 * Describes the copy of ypgs into a newly created table and registers it during static
 * initialisation, like the other pipe definitions.
 */
#include "outside/pipe_ypgs.h"

namespace {
const bool registered = [] {
  rt::register_pipeline(pipe_ypgs());
  return true;
}();

// The defaults suit a plain nullable column; the type is not set here and stays as PipeColumn
// starts it.
rt::PipeColumn text(const char* name, const char* header, bool key = false, bool nullable = true) {
  rt::PipeColumn c;
  c.name = name;
  c.header = header;
  c.key = key;
  c.nullable = nullable;
  return c;
}
}  // namespace

rt::PipelineDef pipe_ypgs() {
  rt::PipelineDef d;
  d.name = "pipe_ypgs";
  d.source_table = "ypgs";
  d.source_select = "SELECT gsdm, gsmc, dz, dh, wz, bz FROM ypgs";
  d.destination_table = "ypgs";
  d.columns = {text("gsdm", "公司代码", true),
               text("gsmc", "名称", false, false),
               text("dz", "地址"),
               text("dh", "电话"),
               text("wz", "网址"),
               text("bz", "备注")};
  d.option = rt::PipeOption::Create;
  d.commit = rt::PipeCommit::AllAtEnd;
  d.max_errors = 100;
  return d;
}
