#include "lib/DictionaryCache.h"

#include <memory>
#include <mutex>
#include <system_error>

#include "core/dictionary/CompiledDictionary.h"
#include "os/MappedFile.h"
#include "os/SafeReplace.h"

namespace sorivant {
namespace {

// A dictionary's rows are read from its image by the first thread that asks.
class CallOnce : public OnceGate {
  public:
    void Run(void (*work)(const void*), const void* arg) const override {
        std::call_once(once_, work, arg);
    }

  private:
    mutable std::once_flag once_;
};

}  // namespace

std::optional<std::filesystem::path> DictionaryCacheFolder(const EnvironmentLookup& env) {
    auto absolute = [&](std::string_view name) -> std::optional<std::filesystem::path> {
        std::optional<std::filesystem::path> value = env(name);
        if (!value || value->empty() || !value->is_absolute()) return std::nullopt;
        return value;
    };
#ifdef _WIN32
    if (const auto local = absolute("LOCALAPPDATA")) return *local / "sorivant";
#else
    if (const auto cache = absolute("XDG_CACHE_HOME")) return *cache / "sorivant";
    if (const auto home = absolute("HOME")) return *home / ".cache" / "sorivant";
#endif
    return std::nullopt;
}

DictionaryPtr ParseThroughCache(std::string_view bytes, const std::string& name,
                                const std::optional<std::filesystem::path>& cacheFolder) {
    if (!cacheFolder) return ParseDictionary(bytes, name);
    const Digest256 key = CompiledDictionary::KeyOf(bytes);
    const std::filesystem::path image = *cacheFolder / CompiledDictionary::FileName(key);
    {
        auto mapped = std::make_shared<const MappedFile>(image);
        const std::string_view bytes = mapped->Bytes();
        if (DictionaryPtr dic = CompiledDictionary::Read(std::move(mapped), bytes, key, name,
                                                         std::make_unique<const CallOnce>()))
            return dic;
    }
    DictionaryPtr dic = ParseDictionary(bytes, name);
    std::error_code error;
    std::filesystem::create_directories(*cacheFolder, error);
    // Each writer renames a whole file of its own over the name, so two
    // starts writing at once leave one whole image. A link in its place is
    // left alone rather than followed.
    if (!error && !std::filesystem::is_symlink(std::filesystem::symlink_status(image, error)))
        SafeReplaceFile(image, CompiledDictionary::Write(*dic, key));
    return dic;
}

}  // namespace sorivant
