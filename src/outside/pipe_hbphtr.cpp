/*
 * Describes the copy of hbphtr into a newly created table and registers that definition during
 * static initialisation, before it can be looked up by name.
 */
#include "outside/pipe_hbphtr.h"

namespace {
const bool registered = [] {
  rt::register_pipeline(pipe_hbphtr());
  return true;
}();

rt::PipeColumn column(const char* name, const char* header, rt::PipeColumnType type, bool key,
                      bool nullable) {
  rt::PipeColumn c;
  c.name = name;
  c.header = header;
  c.type = type;
  c.key = key;
  c.nullable = nullable;
  return c;
}
}  // namespace

rt::PipelineDef pipe_hbphtr() {
  using T = rt::PipeColumnType;
  rt::PipelineDef d;
  d.name = "pipe_hbphtr";
  d.source_table = "hbphtr";
  d.source_select = "SELECT bh, mc, jg, rq, bz FROM hbphtr";
  d.destination_table = "hbphtr";
  // Listed in the order of the SELECT. bh and rq form the key together, so one bh can have a row
  // for each date.
  d.columns = {
      column("bh", "编号", T::Text, true, false), column("mc", "名称", T::Text, false, false),
      column("jg", "价格", T::Real, false, true), column("rq", "日期", T::Text, true, false),
      column("bz", "备注", T::Text, false, true)};
  d.option = rt::PipeOption::Create;
  d.commit = rt::PipeCommit::AllAtEnd;
  d.max_errors = 100;
  return d;
}
