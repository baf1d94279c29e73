#include "settlement.h"
