// A graphics file that reaches up into the magazine: the layering check refuses it.
#include "app/magazine.h"
