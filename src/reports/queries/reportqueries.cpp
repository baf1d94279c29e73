// The report queries of the 报表 menu: each family in its own file.
