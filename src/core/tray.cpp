// The notification-area icon and the window's life around it.
#include <iostream>

#include "core/tomevault.h"

namespace tv {

void Tomevault::tomevault_tray_main() {
  // The icon itself comes with the tray facility; until then the thread only says it ran.
  std::cout << "[info]背景程式執行緒已啟動" << std::endl;
}

}  // namespace tv
