// The background scheduler of the application object.
#include <iostream>

#include "core/tomevault.h"

namespace tv {

void Tomevault::auto_book_main() {
  // The scheduler's passes come with the schedule engine; until then it only says it ran.
  std::cout << "[排程]排程執行緒已啟動" << std::endl;
}

}  // namespace tv
