#include "relief/mapping.h"
