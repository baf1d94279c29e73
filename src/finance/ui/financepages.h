#pragma once

class Tdm;

// Puts the finance pages under their menu items.
void registerFinancePages(Tdm &dm);
