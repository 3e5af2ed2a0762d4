#pragma once
// LHA archives as another archiver makes them (stored, header level 0), with
// the name bytes exactly as given: a name in another code than code page 932
// among them, for the tests of what the program reads.
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

inline void WriteRawLzh(const std::string& path,
                        const std::vector<std::pair<std::string, std::string>>& files) {
    const auto le = [](std::string& out, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto crc16 = [](const std::string& data) {
        std::uint16_t crc = 0;
        for (const char ch : data) {
            crc ^= static_cast<unsigned char>(ch);
            for (int k = 0; k < 8; ++k)
                crc = static_cast<std::uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
        }
        return crc;
    };
    std::string out;
    for (const auto& [name, bytes] : files) {
        std::string h = "-lh0-";
        le(h, static_cast<std::uint32_t>(bytes.size()), 4);
        le(h, static_cast<std::uint32_t>(bytes.size()), 4);
        le(h, 0x5A2C5A2Cu, 4);  // a DOS time stamp
        h.push_back('\x20');    // attribute: an archive file
        h.push_back('\0');      // header level 0
        h.push_back(static_cast<char>(name.size()));
        h += name;
        le(h, crc16(bytes), 2);
        unsigned sum = 0;
        for (const char ch : h) sum += static_cast<unsigned char>(ch);
        out.push_back(static_cast<char>(h.size()));
        out.push_back(static_cast<char>(sum & 0xFF));
        out += h + bytes;
    }
    out.push_back('\0');
    std::ofstream(path, std::ios::binary) << out;
}

}  // namespace testsupport
