// Writes the seeds that the catalogue, the stand-ins and the real writers make, chiefly those of the binary formats,
// into the corpus folder given as the one argument. The files that it writes are committed; the other seeds are
// written by hand.

#include "dravosdk/messenger/Envelope.h"
#include "halvex/api/download/proto/update.pb.h"
#include "halvex/api/proto/response.pb.h"
#include "libs/commons/CatalogueConstants.h"
#include "libs/qvlibs/gp/storage/FileContainerStorage.h"
#include "libs/qvlibs/gp/storage/FileStream.h"
#include "productdb/database/cache/EngineDB.h"
#include "productdb/database/cache/ResourceInfo.h"
#include "productdb/engine/categories/CategoryDB.h"
#include "standins/catalogue/Medium.h"
#include "standins/catalogue/ProductInformation.h"
#include "standins/cloud/api/Messages.h"
#include "standins/daemon/Replies.h"
#include "standins/packages/ArchiveWriter.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/products/Installations.h"

#include <QDataStream>
#include <QStringList>

#include <boost/filesystem/operations.hpp>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iostream>
#include <string_view>

namespace {

namespace fs = boost::filesystem;
using namespace standins::catalogue;

// Holds one folder for each harness, with each seed as a file inside it. The only state is the
// path, so the writers below can share one object in any order.
class Corpora
{
public:
    explicit Corpora(fs::path folder)
        : m_folder(std::move(folder))
    {
    }

    // The view carries its own length, so bytes with zeros in them, as the binary formats have,
    // are written whole. Binary mode keeps line ends as they are, and a seed of the same name is
    // replaced. The stream is a temporary, so the file is closed when the statement ends.
    void write(std::string_view harness, std::string_view name, std::string_view bytes) const
    {
        auto const folder = m_folder / std::string(harness);
        // An existing folder is no error here, so a harness may get several seeds without anyone
        // preparing its folder first.
        fs::create_directories(folder);
        std::ofstream(folder / std::string(name), std::ios::binary).write(bytes.data(), std::ssize(bytes));
    }

private:
    fs::path m_folder;
};

void writeMediumDescriptors(Corpora const& corpora)
{
    auto const& bundle = qv::commons::s_bundlePlayers.front().bundle;
    // The second entry carries the bundle's own UPID and a path that climbs out of the folder, so
    // the corpus has an entry that points outside the medium.
    std::vector<MediumEntry> const entries{
        {.upid = qv::commons::s_alwaysOwnedPlayerUpid, .version = {6, 1, 0, 0}, .filePath = "pkgs/Player.pkg"},
        {.upid = bundle, .version = {1, 2, 0, 0}, .filePath = "../outside.pkg"}};
    corpora.write("MediumDescriptor", "bundle-with-two-installers", mediumDescriptor(bundle, {1, 2, 0, 0}, entries));
    // The other extreme: a bundle with a default version and no entries at all.
    corpora.write("MediumDescriptor", "bundle-alone", mediumDescriptor(bundle, {}, {}));
}

/// A few of the catalogue's products, which keeps the seeds small.
std::vector<Product> someProducts(Catalogue const& catalogue)
{
    auto products = catalogue.products();
    // The minimum keeps `resize` from growing a short list with blank products: of five products
    // the first three stay, while a list of two stays at two.
    products.resize(std::min<std::size_t>(products.size(), 3));
    return products;
}

/// A content library's container with its product information and one resource, without the padding that the maker's
/// tools leave in the reserved block.
std::string containerOf(fs::path const& path, std::string const& xml)
{
    using namespace QV::GP;
    FileContainerStorage container;
    // The calls run from left to right and stop at the first that fails, so nothing is set on a
    // container that did not open.
    if (!container.open(FileName(path), eAccessReadWrite) || !container.setReservedData({xml.begin(), xml.end()})
        || !container.setProductVersion("1.2.0")) {
        throw std::runtime_error("cannot write " + path.string());
    }
    // Closed before the same file is opened again below, this time through a path that leads to an
    // item inside it.
    container.close();

    std::string_view const resource = "picture";
    FileName item(path);
    // The mark separates the container's own path from the item's, so the stream writes into the
    // container and not to a file beside it.
    item.setSubPath(FileContainer::kSubPathMark + std::string(".PAResources|Icons|icon.png"));
    FileStream stream;
    if (!stream.open(item, eAccessWrite) || !stream.writeRaw(resource.data(), resource.size())) {
        throw std::runtime_error("cannot write into " + path.string());
    }
    // The file is read back from disk next, so the stream has to be done with it by then.
    stream.close();
    return qv::test::readFile(path);
}

// The same XML serves two harnesses, once as a file of its own and once as the reserved data of a
// container. The artifacts of the chosen products go into a single JSON document.
void writeCatalogueSeeds(Corpora const& corpora)
{
    // Declared before the catalogue, whose cache folder lies in it, and therefore destroyed after
    // it.
    qv::test::TemporaryRoot const root;
    Catalogue const catalogue(root / "cache");
    auto const products = someProducts(catalogue);
    auto const xml = toProductInformationXml(products);
    corpora.write("ProductInformation", "catalogue.xml", xml);

    corpora.write("FileContainer", "content.qvcnt", containerOf(root / "content.qvcnt", xml));

    std::vector<Artifact> artifacts;
    for (auto const& product : products) {
        std::ranges::copy(catalogue.artifacts(product.upid), std::back_inserter(artifacts));
    }
    corpora.write("UpdateMetadata", "catalogue.json", toDownloadJson(artifacts));
}

// The stand-in cloud gives each reply a new id and the time, which would change the seeds whenever they are made.
constexpr auto fixedHeadId = "00000000-0000-4000-8000-000000000000";
constexpr double fixedHeadTime = 1'600'000'000;

// Parses a serialized reply, overwrites the two fields that change from run to run and serializes
// it again. `Reply` must be the type that the body was written as: protobuf's wire format does not
// name its type, so a wrong one may parse without an error.
template <class Reply>
std::string withFixedHead(std::string const& body)
{
    Reply reply;
    if (!reply.ParseFromString(body)) {
        throw std::runtime_error("the stand-in cloud made a reply that does not read");
    }
    reply.mutable_response_head()->set_id(fixedHeadId);
    reply.mutable_response_head()->set_timestamp(fixedHeadTime);
    return reply.SerializeAsString();
}

void writeCloudReplies(Corpora const& corpora)
{
    namespace api = qv::cloud::api;
    using Artifact = api::download::Artifact;
    api::download::update::ServerToClient reply;
    // This reference and `file` below point into `reply`, so filling them in fills the reply
    // itself. All of it has to happen before the reply is serialized.
    auto& artifact = *reply.mutable_response_body()->add_artifacts();
    artifact.set_type(Artifact::update_type);
    artifact.set_update_id("00000000-0000-0000-0000-000000000001");
    artifact.set_upid(qv::commons::toString(qv::commons::s_bundlePlayers.front().bundle));
    artifact.set_title("Lumbra");
    artifact.set_version("1.2.3");
    artifact.set_platform(Artifact::mac_platform);
    artifact.set_release_date("2020-03-01 10:00:00");
    artifact.set_status(Artifact::live_status);
    auto& file = *artifact.add_files();
    file.set_target_file("Lumbra 1.2.3.dmg");
    file.set_target_dir(Artifact::File::download_dir);
    file.set_filesize(1000);
    file.set_type(Artifact::File::installer_type);
    file.set_url("https://downloads.velmora.example/lumbra.dmg");
    // `decltype(reply)` ties the type that is parsed to the one that was built, so the two cannot
    // drift apart.
    corpora.write("CloudReply", "update", withFixedHead<decltype(reply)>(standins::cloud::messageReply(reply).body));

    // Used for both error seeds, so they tell of the same refusal in two encodings.
    standins::cloud::Refusal const refusal{.id = "token-expired",
                                           .message = "The token has expired.",
                                           .fieldErrors = {{"email", "email-invalid", "Not an address."}}};
    corpora.write("CloudErrorReply", "refusal",
                  withFixedHead<api::base::ErrorResponse>(standins::cloud::errorReply({}, refusal).body));
    // A request that accepts JSON gets the refusal as JSON, which `withFixedHead` cannot parse, so
    // the same two fields are replaced by hand.
    auto json =
        nlohmann::json::parse(standins::cloud::errorReply({.headers = {{"accept", "application/json"}}}, refusal).body);
    json["response_head"]["id"] = fixedHeadId;
    json["response_head"]["timestamp"] = fixedHeadTime;
    corpora.write("CloudErrorReply", "refusal.json", json.dump());
}

void writeDaemonSeeds(Corpora const& corpora)
{
    using qv::dravo::daemon::proto::DravoMessage;
    qv::test::TemporaryRoot const root;
    standins::daemon::StateFolder const state(root / "daemon");

    auto const answer = [&](auto const& ask) {
        auto request = qv::dravo::daemon::makeDravoMessage();
        ask(request);
        return standins::daemon::standardReply(request, state).SerializeAsString();
    };
    // Calling the `mutable_` accessor is enough to choose the request: it marks the field as
    // present even though nothing in it is filled in.
    corpora.write("DaemonReply", "status",
                  answer([](DravoMessage& request) { request.mutable_is_logged_in_request(); }));
    corpora.write("DaemonReply", "success",
                  answer([](DravoMessage& request) { request.mutable_daemon_ping_request(); }));
    corpora.write("DaemonReply", "error",
                  answer([](DravoMessage& request) { request.mutable_known_products_request(); }));

    auto known = qv::dravo::daemon::makeDravoMessage();
    auto& product = *known.mutable_known_products_response()->add_known_products();
    product.set_upid(qv::commons::toString(qv::commons::s_bundlePlayers.front().bundle));
    product.set_title("Lumbra");
    product.mutable_installed_version()->set_major(1);
    // Protobuf makes the values of a nested enum static members of the message class, so they can
    // be named through the object.
    product.set_deployable(product.space);
    product.set_location_state(product.library_required);
    corpora.write("DaemonReply", "known-products", known.SerializeAsString());

    auto progress = qv::dravo::daemon::makeDravoMessage();
    progress.mutable_download_progressed_event()->set_deployment_id("d1");
    progress.mutable_download_progressed_event()->set_progress(0.5F);
    corpora.write("DaemonReply", "progress-event", progress.SerializeAsString());
}

/// The smallest pages make the smallest files, which the fuzzer mutates best.
void compact(fs::path const& file)
{
    using QV::FY3::SQLiteDatabase;
    SQLiteDatabase database(QV::GP::FileName(file), SQLiteDatabase::eReadWrite);
    // The order matters: for a database that already has content, SQLite applies a new page size
    // only when `VACUUM` rebuilds the file. The other way round, the file would keep its old
    // pages. 512 bytes is the smallest page that SQLite allows.
    if (!database.query("PRAGMA page_size = 512") || !database.query("VACUUM")) {
        throw std::runtime_error("cannot compact " + file.string());
    }
}

void writeDatabases(Corpora const& corpora)
{
    qv::test::TemporaryRoot const root;
    {
        // The enclosing block ends the cache's life, so that `compact` does not open the file
        // while this object still has it. The categories below get a block for the same reason.
        QV::FY3::EngineDB cache(QV::GP::FileName(root / "engine.db"));
        cache.addOrUpdateProduct(qv::commons::s_bundlePlayers.front().bundle, {1, 2, 3, 4});
        cache.addOrUpdateResource({"Velmora", "Lumbra", "Icons", "2.0.0.1"});
    }
    compact(root / "engine.db");
    corpora.write("EngineCache", "engine.db", qv::test::readFile(root / "engine.db"));

    {
        using QV::FY3::SQLiteDatabase;
        SQLiteDatabase database(QV::GP::FileName(root / "categories.db"),
                                SQLiteDatabase::eReadWrite | SQLiteDatabase::eCreate);
        database.query("CREATE TABLE Categories (CategoryID INTEGER, CategoryName TEXT)");
        database.query("INSERT INTO Categories VALUES (1, 'Keys'), (2, 'Bass')");
        // Creates one table for each entry of the list that `CategoryDB` itself declares, so a
        // table added there turns up in the seed as well. The brackets let SQLite take any name
        // that holds a space or is a keyword.
        for (auto const& table : QV::FY3::CategoryDB::s_collDeviceTypeTables) {
            database.query(
                fmt::format("CREATE TABLE [{}] (Item TEXT, CategoryID INTEGER, seqidx INTEGER)", table.name));
        }
        // Must follow the loop, which creates the device tables. Piano is in both categories, Keys
        // (1) and Bass (2), while Organ is in Keys alone, so the seed has an item with two
        // categories.
        database.query("INSERT INTO Instruments VALUES ('Piano', 1, 0), ('Organ', 1, 0), ('Piano', 2, 0)");
    }
    compact(root / "categories.db");
    corpora.write("CategoryDatabase", "categories.db", qv::test::readFile(root / "categories.db"));
}

void writeZipArchives(Corpora const& corpora)
{
    using namespace standins::packages;
    qv::test::TemporaryRoot const root;
    auto const file = root / "Tool.zip";
    ArchiveWriter archive(ArchiveFormat::Zip, file);
    for (auto const& [name, content] : {std::pair{"Tool/Tool.pkg", "package"}, std::pair{"Tool/Read Me.txt", ""},
                                        std::pair{"Tool/Contents/Resources/icon.png", "picture"}}) {
        // The size is given before the content, so it must equal what `write` then passes on: 7
        // for "package", 0 for the empty Read Me. `name` is a plain character pointer, and the
        // `string_view` makes the comparison one of text, not of addresses.
        archive.beginFile(name, std::string_view(content).size(), name == std::string_view("Tool/Tool.pkg"));
        archive.write(content);
    }
    // The archive has to be finished before the file is read back for the seed.
    archive.finish();
    corpora.write("ZipArchive", "Tool.zip", qv::test::readFile(file));
}

void writeInstanceMessages(Corpora const& corpora)
{
    QByteArray message;
    QDataStream stream(&message, QIODevice::WriteOnly);
    // Qt streams a null string with a length marker of its own, unlike an empty one, so the last
    // argument adds that case to the seed.
    stream << QStringList{"/Applications/Portavo.app/Contents/MacOS/Portavo", "--robotRpc", QString()};
    // The conversion keeps the array's full length, which matters because Qt streams text as
    // UTF-16 and every other byte of these arguments is zero.
    corpora.write("InstanceMessage", "arguments", message.toStdString());
}

void writePictures(Corpora const& corpora)
{
    // Six pixels in all, for which the harness expects 6 * 4 = 24 bytes once the picture is
    // decoded.
    auto const png = qv::test::makePNG(3, 2);
    corpora.write("ProductPicture", "small.png", std::string(png.begin(), png.end()));
}

} // namespace

int main(int argc, char** argv)
{
    // The count includes the program's own name, so a single folder makes two.
    if (argc != 2) {
        std::cerr << "Usage: " << argv[0] << " CORPUS-FOLDER\n";
        return 2;
    }
    Corpora const corpora{fs::path(argv[1])};
    // Each writer has harness folders of its own, so their order does not matter. An exception
    // from one is not caught here: it ends the program with the seeds written so far left in
    // place.
    writeMediumDescriptors(corpora);
    writeCatalogueSeeds(corpora);
    writeCloudReplies(corpora);
    writeDaemonSeeds(corpora);
    writeDatabases(corpora);
    writeZipArchives(corpora);
    writeInstanceMessages(corpora);
    writePictures(corpora);
    return 0;
}
