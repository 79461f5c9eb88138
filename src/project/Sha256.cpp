#include "project/Sha256.h"

#include <nettle/sha2.h>

#include <array>
#include <cstdio>

namespace quarvex {

namespace {

std::string Hex(const std::array<std::uint8_t, SHA256_DIGEST_SIZE>& digest)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string s;
    s.reserve(2 * digest.size());
    for (const std::uint8_t b : digest) {
        s.push_back(kDigits[b >> 4]);
        s.push_back(kDigits[b & 0x0F]);
    }
    return s;
}

} // namespace

std::string Sha256Hex(std::string_view bytes)
{
    sha256_ctx ctx{};
    sha256_init(&ctx);
    sha256_update(&ctx, bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&ctx, digest.size(), digest.data());
    return Hex(digest);
}

std::optional<std::string> FileSha256Hex(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        return std::nullopt;
    sha256_ctx ctx{};
    sha256_init(&ctx);
    std::array<std::uint8_t, 1 << 16> buffer{};
    bool failed = false;
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), f);
        sha256_update(&ctx, n, buffer.data());
        if (n < buffer.size()) {
            failed = std::ferror(f) != 0;
            break;
        }
    }
    std::fclose(f);
    if (failed)
        return std::nullopt;
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&ctx, digest.size(), digest.data());
    return Hex(digest);
}

} // namespace quarvex
