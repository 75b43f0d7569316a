#pragma once

#include "runtime/core/pipeline_def.h"

// Stamp companies ("邮票公司资料"): table ypgs of the upgrade database into a new table ypgs.
rt::PipelineDef pipe_ypgs();
