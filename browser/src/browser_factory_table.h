// The table of browser factories, ended by an entry whose id is null. An
// instance, once made, stays in its entry until the library is finalised.
#pragma once

#include "browser/browser_object.h"

struct ZnBrowserFactoryEntry {
  const char* id;
  ZnBrowserFactory* instance;
  bool (*create)(ZnBrowserFactory** r_factory);
};

ZnBrowserFactoryEntry* ZnBrowserFactoryTable();
