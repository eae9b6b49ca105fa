#pragma once

#include <filesystem>
#include <string_view>

#include "platform/base/MacTypes.h"

// Writes the bytes through a file stream opened for writing and closed: the
// error the close threw, or noErr.
OSErr SaveThroughStream(const std::filesystem::path& path, std::string_view bytes);
