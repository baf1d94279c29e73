// Placeholders until the editors exist; each editor's file takes its function over.
#include "recordeditors.h"

bool RecordEditors::addPartner(Tdm &, QWidget *) { return false; }
bool RecordEditors::addEmployee(Tdm &, QWidget *) { return false; }
