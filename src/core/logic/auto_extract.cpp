// The extraction of the pictures built into the executable. Kept apart from the
// codec so the build-time converter can use the codec without the embedded data
// it is about to produce.
#include <filesystem>
#include <iostream>

#include "core/logic/base64_assets_data.h"
#include "core/logic/embedded_assets.h"

namespace tv::core {

void auto_extract() { extract(embedded_asset_data(), std::filesystem::current_path(), std::cout); }

}  // namespace tv::core
