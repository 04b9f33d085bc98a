#include "JXArchivePrefetch.h"

#include "JXArchiveReader.h"
#include "JXPasswordSlot.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <system_error>
#include <utility>

JXArchivePrefetch::JXArchivePrefetch(const std::string& archivePath, std::vector<std::string> names,
                                     std::string_view passwordSlot)
    : archivePath_(archivePath), passwordSlot_(passwordSlot), names_(std::move(names))
{
    try {
        thread_ = std::thread(&JXArchivePrefetch::readAll, this);
    } catch (const std::system_error&) {
        // No thread to spare: nothing is read ahead.
    }
}

JXArchivePrefetch::~JXArchivePrefetch()
{
    if (thread_.joinable()) {
        thread_.join();
    }
}

void JXArchivePrefetch::readAll()
{
    try {
        JXArchiveReader reader(archivePath_);
        for (const std::string& name : names_) {
            if (entries_.count(name) != 0) {
                continue;
            }
            Entry entry;
            try {
                if (reader.readEntry(name, entry.data, entry.length, descramblePassword(passwordSlot_))) {
                    entries_.emplace(name, std::move(entry));
                }
            } catch (const std::exception&) {
                // This entry is left to the store's own read; the next may still be read here.
            }
        }
    } catch (const std::exception&) {
        // The archive cannot be opened here: everything is left to the store.
    }
}

bool JXArchivePrefetch::isFor(const std::string& archivePath, std::string_view passwordSlot) const
{
    return archivePath == archivePath_ && passwordSlot == passwordSlot_;
}

bool JXArchivePrefetch::take(const std::string& name, std::unique_ptr<unsigned char[]>& data, std::int32_t& length)
{
    data.reset();
    length = 0;
    if (thread_.joinable()) {
        thread_.join();
    }
    const auto it = entries_.find(name);
    if (it == entries_.end()) {
        return false;
    }
    const Entry& entry = it->second;
    if (entry.data) {
        data = std::make_unique_for_overwrite<unsigned char[]>(std::max<std::size_t>(static_cast<std::size_t>(entry.length), 1));
        std::memcpy(data.get(), entry.data.get(), static_cast<std::size_t>(entry.length));
    }
    length = entry.length;
    return true;
}
