#pragma once

#include "runtime/core/data_object.h"

// The users of the program other than the one signed on (retrieval argument: his login
// name), by login name. Leaving him out means nobody deletes himself or takes away his own
// rights, so one administrator always remains. The password column is never read.
rt::DataObjectDef d_operator();
