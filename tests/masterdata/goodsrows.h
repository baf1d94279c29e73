#pragma once

#include "goods.h"

namespace GoodsTest {

// A variant row as the grid holds it before the codes are made.
inline Goods::VariantRow row(
    const QString &color, const QString &colorCode, const QString &size, const QString &sizeCode)
{
    Goods::VariantRow r;
    r.color = color;
    r.colorCode = colorCode;
    r.size = size;
    r.sizeCode = sizeCode;
    return r;
}

} // namespace GoodsTest
