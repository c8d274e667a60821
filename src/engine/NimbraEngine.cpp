#include "engine/NimbraEngine.h"
