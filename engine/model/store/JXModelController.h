#pragma once
// The process-wide store of every registered model, by id and by exact class, and the counter
// from which new models take their ids. Registering a model registers everything it reaches;
// removing one releases what no other registered model holds.
#include "JXModel.h"
#include "JXModelIdMap.h"
#include "JXModelLoadingState.h"
#include "os/ThreadUsage.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class JXArchivePrefetch;
class JXArchiveReader;
class JXBaseAttribute;
class JXModelAsset;
class JXModelFont;

class JXModelController {
public:
    // Created on first use and never destroyed (models may outlive every other static).
    static JXModelController* getInstance();

    JXModelController(const JXModelController&) = delete;
    JXModelController& operator=(const JXModelController&) = delete;

    std::shared_ptr<JXModel> getModel(std::int32_t id) const;
    // A copy of the list of exactly that class, in registration order.
    std::vector<std::shared_ptr<JXModel>> getModelsByTypeId(std::uint32_t typeId) const;
    // True when the store holds this very model under its id.
    bool isRegistered(const JXModel& model) const;
    std::size_t getModelCount() const { return m_modelsById.size(); }

    // Nothing for a null model or an id already registered (the registered model stays).
    void addModel(const std::shared_ptr<JXModel>& model, std::size_t position = JXModel::npos);
    // Nothing for a model that is not registered.
    void removeModel(const std::shared_ptr<JXModel>& model);
    void notifyModelChanged(const std::shared_ptr<JXModel>& model);
    // Re-keys a registered model whose id has just changed from oldId.
    void changeModelId(const std::shared_ptr<JXModel>& model, std::int32_t oldId);
    // Change kind 2 and attributes of unregistered models are ignored.
    void onAttributeChanged(JXBaseAttribute* attribute, int changeKind);
    // Empties the store without reporting any model as removed, drops the general settings and
    // restarts ids at 1.
    void clear();

    // Id counter: safe to use from the loader thread and the main thread at once.
    std::int32_t takeNextId() { return m_nextId.fetch_add(1) + 1; }
    std::int32_t getNextId() const { return m_nextId.load(); }
    void setNextId(std::int32_t lastId) { m_nextId.store(lastId); }

    // Set by every registration, removal, model change and attribute change; cleared by clear.
    bool hasChanged() const { return m_changed; }
    const std::string& getLastLoadError() const { return m_lastLoadError; }
    bool isArchivePresent() const { return m_archivePresent; }
    // Set by the entry point when "data/data.pkg" has data: archive mode instead of folder mode.
    void setArchivePresent(bool present = true) { m_archivePresent = present; }
    std::string getDataFolder() const { return m_dataFolder; }

    // Class registry: class-name text to the factory of a new, empty model of exactly that class
    // (not entered into the store). Filled by the constructor and never changed afterwards.
    using Factory = std::function<std::shared_ptr<JXModel>()>;
    // Exact, case-sensitive lookup; an empty factory for a text that is not registered.
    Factory getFactory(const std::string& className) const;
    std::size_t getRegisteredClassCount() const { return m_classRegistry.size(); }
    // The registered texts in the registry's own walk order (not the registration order).
    std::vector<std::string> getRegisteredClassNames() const;
    // The texts in the order they were registered.
    const std::vector<std::string>& getRegistrationOrder() const { return m_registrationOrder; }

    // Game-data loader (JXModelControllerLoader.cpp). Archive mode reads "data/data.pkg", folder
    // mode loose files below the data folder. The slot is the executable's password slot text;
    // the password is unscrambled from it for every read.
    //
    // Start-up stage on the main thread: opens the archive, installs the key table from
    // "Keys.pack" and preloads the loading screen's models.
    void openDataArchive(const std::string& archivePath, std::string_view passwordSlot);
    // The entries openDataArchive reads in archive mode, in its order: "Keys.pack", then the
    // preloaded files.
    static std::vector<std::string> startupArchiveEntries();
    // Entries of the archive read ahead (JXArchivePrefetch, kept alive by the caller): the next
    // openDataArchive takes the bytes of its reads from them when they are of the same archive
    // file and slot text, and then forgets them; the load after it takes those files' bytes
    // from what openDataArchive took. openDataArchive has the prefetch drop its own bytes as it
    // forgets it (JXArchivePrefetch::dropAll).
    void useArchivePrefetch(JXArchivePrefetch* prefetch) { m_archivePrefetch = prefetch; }
    // One loading step (one data file); true when loading is complete or has failed. In archive
    // mode the first step of a load starts reading the data files after the first ahead, on
    // threads of their own (JXArchivePrefetch), while the steps unpack the one before: a step
    // takes its file's bytes from there when they were read, or unpacks them as they arrive
    // while a large one is inflated, and reads the file itself otherwise. The read-ahead ends with the load, its failure, clear, closeDataArchive and
    // openDataArchive.
    bool loadNextDataFile(std::string_view passwordSlot);
    bool loadNextDataFileFromFolder();
    // 0 to 100; safe to read from any thread while the loader thread runs.
    int getLoadingProgress() const { return m_loadingState.getPercent(); }
    // Test seam: the percent the loading screen shows, as the loader would set it.
    void setLoadingProgress(int percent) { m_loadingState.setPercent(percent); }
    void closeDataArchive();
    // The processor time and page faults of the read-ahead's threads since openDataArchive, counted
    // as each read-ahead ends (with the load, its failure, clear or closeDataArchive): the reading
    // and inflating of the data files, done beside the loading thread's own work. Read it on the
    // loading thread, or once the load has ended.
    const fw::ThreadUsage& readAheadUsage() const { return m_readAheadUsage; }
    // Test seam: whether loads read ahead (on by default); applies from the next load's start.
    void setReadAheadEnabled(bool enabled) { m_readAheadEnabled = enabled; }
    bool hasDataArchive() const { return m_archiveReader != nullptr; }
    // Result codes of the two file readers.
    enum LoadResult : int { kLoadRead = 0, kLoadMissing = 1, kLoadFailed = 2 };
    LoadResult loadArchiveEntry(const std::string& name, int pass, std::string_view passwordSlot);
    LoadResult loadDataFile(const std::string& path, int pass);
    // Unpacks every MessagePack map of one data file; pass 0 attributes, 1 connections.
    void unpackDataFile(const unsigned char* bytes, std::size_t length, int pass);
    const JXModelLoadingState& getLoadingState() const { return m_loadingState; }

    // Set when an archive or MessagePack error ended the start-up stage or a loading step
    // ("Unable to load data: " + the error text, which names the file at fault: the archive and the
    // entry being read, or the data file that does not unpack); the application then exits with a failure
    // status. Survives clear (the failure belongs to the archive); reset by openDataArchive.
    bool hasLoadFailed() const { return m_loadFailed.load(std::memory_order_acquire); }
    // The failure's text; read it after hasLoadFailed() has returned true.
    const std::string& getLoadFailure() const { return m_loadFailure; }

    // Typed queries: exact class, or class-or-subclass (KindOf). Nothing found gives an empty
    // pointer or list; every list is a snapshot.
    template <class T> std::vector<std::shared_ptr<T>> getModels() const;
    template <class T> std::vector<std::shared_ptr<T>> getModelsKindOf() const;
    template <class T> std::shared_ptr<T> getFirstModel() const;
    template <class T> std::shared_ptr<T> getModel(std::int32_t id) const { return modelCastExact<T>(getModel(id)); }
    template <class T> std::shared_ptr<T> getModelKindOf(std::int32_t id) const { return modelCast<T>(getModel(id)); }
    // An asset of any asset class (ids of 0 or below find none); a font of exactly the font class.
    std::shared_ptr<JXModelAsset> getAsset(std::int32_t id) const;
    std::shared_ptr<JXModelFont> getFont(std::int32_t id) const;

protected:
    JXModelController();
    virtual ~JXModelController();

    virtual void modelAdded(const std::shared_ptr<JXModel>& model);
    virtual void modelRemoved(const std::shared_ptr<JXModel>& model);
    virtual void modelChanged(const std::shared_ptr<JXModel>& model);
    virtual void attributeChanged(JXBaseAttribute* attribute, int changeKind);

    // Inserts (T's class name, T::create); a text already present keeps its first factory.
    template <class T>
    void registerModel()
    {
        Factory factory = [] { return std::shared_ptr<JXModel>(T::create()); };
        if (m_classRegistry.emplace(T::staticClassName(), std::move(factory)).second) {
            m_registrationOrder.emplace_back(T::staticClassName());
        }
    }

private:
    // Every registered model class, in the fixed registration order (JXModelClassRegistry.cpp).
    void registerModelClasses();

    // The models that a model's references keep in the store (see the .cpp).
    void addReferencedModels(const std::shared_ptr<JXModel>& model);
    void removeReferencedModels(const std::shared_ptr<JXModel>& model);

    // The loader's error boundary: logs the failure, records it and ends the load.
    void failLoading(const char* what);
    // A loading step without the boundary.
    bool loadNextArchiveStep(std::string_view passwordSlot);
    bool loadNextFolderStep();
    // Starts reading ahead the data files that this load reads after its first, in its order.
    void startReadAhead(std::string_view passwordSlot);
    // Stops the read-ahead, if any, adding its threads' figures to m_readAheadUsage.
    void endReadAhead();
    // Unpacks the file from the read-ahead, record by record as its bytes arrive; false when the
    // read-ahead has nothing of it.
    bool unpackReadAheadFile(const std::string& name, int pass, std::string_view passwordSlot);
    // Where the unpacking of one data file stands (JXModelControllerLoader.cpp).
    struct DataFileRecords;
    // Unpacks the file's records from where they stand, over its length bytes from start on (at
    // bytes; the records stand at or after start); false when the file goes on beyond them
    // (complete false) and its next record needs more of it.
    bool unpackRecords(DataFileRecords& records, const unsigned char* bytes, std::size_t start, std::size_t length,
                       bool complete, int pass);
    // Unpacks the record that began before a piece of the file (its length bytes from start on,
    // at bytes; complete: the file ends with them) and runs into it: the bytes of the record kept
    // so far take as much of the piece as the record needs. True when the file has ended.
    bool unpackCarriedRecord(DataFileRecords& records, const unsigned char* bytes, std::size_t start,
                             std::size_t length, bool complete, int pass);
    // Keeps bytes openDataArchive took from the start-up prefetch for the load after it.
    void keepStartupEntry(const std::string& name, std::string_view passwordSlot,
                          std::unique_ptr<unsigned char[]>& data, std::int32_t length);
    // Moves out the bytes kept of that file when they were read with this slot text.
    bool takeStartupEntry(const std::string& name, std::string_view passwordSlot,
                          std::unique_ptr<unsigned char[]>& data, std::int32_t& length);
    void forgetStartupEntries();

    std::unordered_map<std::string, Factory> m_classRegistry;
    std::vector<std::string> m_registrationOrder;
    // Ordered by type id (unsigned): the order getModelsKindOf groups its result in.
    std::map<std::uint32_t, std::vector<std::shared_ptr<JXModel>>> m_modelsByClass;
    JXModelIdMap m_modelsById;
    std::string m_lastLoadError;
    bool m_changed = false;
    // The last id handed out.
    std::atomic<std::int32_t> m_nextId{0};
    bool m_archivePresent = false;
    std::string m_dataFolder = "data";
    std::unique_ptr<JXArchiveReader> m_archiveReader;
    // The archive file m_archiveReader reads, as opened (the full path).
    std::string m_archivePath;
    // The data files of the load in progress, read ahead; null when none.
    std::unique_ptr<JXArchivePrefetch> m_readAhead;
    bool m_readAheadEnabled = true;
    fw::ThreadUsage m_readAheadUsage;
    // Entries read ahead for the next openDataArchive (not owned); it uses them and forgets them.
    JXArchivePrefetch* m_archivePrefetch = nullptr;
    // The bytes of the files openDataArchive took from that prefetch, of m_archiveReader's file
    // and read with the slot text m_startupEntriesSlot: the load after it reads these files
    // again and takes each from here once, so that its read-ahead neither opens them nor derives
    // their keys a second time. They outlive clear (the player empties the store before the
    // load starts) and are emptied by the load's end or failure, closeDataArchive and
    // openDataArchive.
    struct StartupEntry {
        std::unique_ptr<unsigned char[]> data;
        std::int32_t length = 0;
    };
    std::unordered_map<std::string, StartupEntry> m_startupEntries;
    std::string m_startupEntriesSlot;
    JXModelLoadingState m_loadingState;
    std::atomic<bool> m_loadFailed{false};
    std::string m_loadFailure;
};

template <class T>
std::vector<std::shared_ptr<T>> JXModelController::getModels() const
{
    std::vector<std::shared_ptr<T>> result;
    auto it = m_modelsByClass.find(T::staticTypeId());
    if (it != m_modelsByClass.end()) {
        result.reserve(it->second.size());
        for (const auto& model : it->second) {
            result.push_back(std::static_pointer_cast<T>(model));
        }
    }
    return result;
}

template <class T>
std::vector<std::shared_ptr<T>> JXModelController::getModelsKindOf() const
{
    std::vector<std::shared_ptr<T>> result;
    for (const auto& [typeId, models] : m_modelsByClass) {
        // One class per list: the first model answers for all of them.
        if (!models.empty() && models.front()->isKindOf(T::staticTypeId())) {
            for (const auto& model : models) {
                result.push_back(std::static_pointer_cast<T>(model));
            }
        }
    }
    return result;
}

template <class T>
std::shared_ptr<T> JXModelController::getFirstModel() const
{
    auto it = m_modelsByClass.find(T::staticTypeId());
    if (it == m_modelsByClass.end() || it->second.empty()) {
        return {};
    }
    return modelCastExact<T>(it->second.front());
}
