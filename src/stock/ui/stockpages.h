#pragma once

class Tdm;

// Puts the stock view under its menu item (mmViewStock).
void registerStockPages(Tdm &dm);
