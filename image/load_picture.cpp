#include "image/load_picture.h"
