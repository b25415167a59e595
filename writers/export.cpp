#include "writers/export.h"
