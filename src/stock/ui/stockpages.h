#pragma once

class Tdm;

// Puts the stock view and the in/out detail under their menu items (mmViewStock,
// mmInOutDetail).
void registerStockPages(Tdm &dm);
