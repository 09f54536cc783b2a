#pragma once

class PageServices;

// Asked before the hosts file is replaced: when another program changed the file since this
// program read it, the user decides whether the text shown here replaces it. True: go ahead.
bool mayReplaceHostsFile(PageServices& services);
