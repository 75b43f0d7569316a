#pragma once

#include "runtime/core/pipeline_def.h"

// Market prices ("市场价格行情"): table hbphtr of the upgrade database into a new table hbphtr.
rt::PipelineDef pipe_hbphtr();
