#pragma once

#include "libs/qvlibs/gp/files/FileName.h"
#include "libs/qvlibs/gp/system/SystemInfo.h"
#include "productdb/common/EnginePreferences.h"
#include "productdb/common/Scrambling.h"
#include "productdb/database/cache/EngineDB.h"
#include "productdb/engine/resources/ResourceManager.h"
#include "tests/support/RootWithTemporaryFolder.h"

#include <boost/filesystem/operations.hpp>
#include <gmock/gmock.h>

#include <memory>
#include <string>

namespace QV::FY3 {

/// A resource manager on a fresh root, with one resource type of each storage and the one that categories need.
class ResourceFixture : public testing::Test
{
protected:
    using Path = boost::filesystem::path;

    ResourceFixture()
    {
        using Descriptor = PA::ResourceDescriptor;
        GP::SystemInfo::init();
        manager->addResourceTypeFromDescriptor({Descriptor::eStorageFiles, "image", {"PNG", "jpg"}});
        manager->addResourceTypeFromDescriptor({Descriptor::eStorageFiles, "database", {"db"}});
        manager->addResourceTypeFromDescriptor({Descriptor::eStorageDatabase, "label"});
        manager->addResourceTypeFromDescriptor({Descriptor::eStorageJSONDistDatabase, "color"});
    }

    static SQLiteDatabase createDatabase(Path const& file)
    {
        create_directories(file.parent_path());
        return {GP::FileName(file), SQLiteDatabase::eReadWrite | SQLiteDatabase::eCreate};
    }

    /// A text as the tools that write the databases store it.
    static std::string scrambled(std::string const& text, std::uint64_t index)
    {
        auto const element = TOOLS::getRandomSequenceElement(index, EnginePreferences().getScramblingSeed());
        return TOOLS::stringEncryption(text, TOOLS::BlowfishKey(std::to_string(element)), false);
    }

    qv::test::RootWithTemporaryFolder root;
    Path globalBase = root / "Users/Shared/QV Resources";
    Path userBase = GP::FileName(ResourceManager::getDefaultUserBaseFolder()).getPosixPath();
    std::shared_ptr<ResourceManager> manager =
        std::make_shared<ResourceManager>(std::make_shared<EngineDB>(GP::FileName(root / "pal.db")));
};

} // namespace QV::FY3
