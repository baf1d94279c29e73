#pragma once

// The mode a record editor is in.
enum class TOpType { otAdd = 0, otEdit = 1, otView = 2 };
