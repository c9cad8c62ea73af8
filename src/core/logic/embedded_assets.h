#pragma once
// The data text built into the executable from resources/assets at build time
// (see resources/CMakeLists.txt): the converter's lines and one more line feed.
#include <string_view>

namespace tv::core {

std::string_view embedded_asset_data();

}  // namespace tv::core
