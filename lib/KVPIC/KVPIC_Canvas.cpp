#include "KVPIC_Canvas.h"
#include "KVPIC_Picture.h"
