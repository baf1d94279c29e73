#include "ledgers.h"
