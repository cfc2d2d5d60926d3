/*
 * Saves text to disk byte for byte, with JSON serialised first and sent down the same path.
 */
#include "JsonFiles.h"

#include <fstream>
#include <stdexcept>

namespace Quiltra::Gen {

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the check below also catches errors that surface only then.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void WriteJson(const std::filesystem::path& file, const Json& doc) {
    WriteText(file, doc.dump(2) + "\n");
}

} // namespace Quiltra::Gen
