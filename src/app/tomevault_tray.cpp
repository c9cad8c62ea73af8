// The notification-area icon and the window's life around it.
#include <iostream>

#include "app/tomevault.h"

namespace tv {

void Tomevault::tomevault_tray_main() { std::cout << "[info]背景程式執行緒已啟動" << std::endl; }

}  // namespace tv
