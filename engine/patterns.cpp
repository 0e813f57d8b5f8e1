#include "engine/patterns.h"

namespace velmora::patterns {}
