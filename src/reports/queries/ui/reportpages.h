#pragma once

class Tdm;

// Puts every report page of the 报表 menu under its menu item.
void registerReportPages(Tdm &dm);

// The three families, each in its own file.
void registerDetailReportPages(Tdm &dm);
void registerCountReportPages(Tdm &dm);
void registerSalesReportPages(Tdm &dm);
