#include "installer/package/PostInstallPatch.h"

#include "helpertool/common/CommandAssembly.h"
#include "installer/Exception.h"
#include "installer/commands/Shell.h"
#include "platform/Root.h"
#include "platform/files/Files.h"

#include <fmt/format.h>

namespace fs = boost::filesystem;

namespace qv::installer::util::detail {

namespace {

using cloud::helper::quote;

constexpr auto workFolderPattern = "qv.installer.patched.%%%%%%%%";
constexpr unsigned scriptMode = 0744;
constexpr int nothingToPatch = 3;

// Names from the package or its folder reach the shell only quoted or as positional arguments, never as shell text.
constexpr auto patchScript = R"sh(#! /bin/bash
set -eu
installer_dir={work}
for package in {folder}/*.pkg; do
  is_hidden=$(xattr "$package")
  if [ "$is_hidden" == "com.apple.FinderInfo" ]; then
    ln -s "$package" "$installer_dir/"
    continue
  fi
  tmp_dir={expansion}
  rm -rf "$tmp_dir"
  pkgutil --expand "$package" "$tmp_dir"
  is_patched=$(find "$tmp_dir" -type f -iname "postinstall" -exec sh -c \
    'grep -q QVHardwareAgent "$1" && printf "#!/bin/bash\nexit 0\n" > "$1" && echo patched' sh {{}} \;)
  if [ -z "$is_patched" ]; then
    exit {nothingToPatch}
  fi
  patched_pkg="$installer_dir/$(basename "$package")"
  pkgutil --flatten "$tmp_dir" "$patched_pkg"
done
)sh";

void require(bool condition)
{
    if (!condition) {
        throw Exception(Exception::Type::PatchError);
    }
}

std::optional<int> runPatchScript(fs::path const& packageFolder, fs::path const& work)
{
    auto const script = work / "patch.sh";
    auto const text = fmt::format(
        patchScript, fmt::arg("work", quote(work.string())), fmt::arg("folder", quote(packageFolder.string())),
        fmt::arg("expansion", quote((work / "pkg").string())), fmt::arg("nothingToPatch", nothingToPatch));
    require(platform::replaceFile(script, text, scriptMode));
    // Executing a file this fresh fails while another thread's child still holds the descriptor it was written through.
    return runInShell("/bin/bash " + quote(script.string()), [](std::string const&) {});
}

} // namespace

PatchedPackage patchPostInstallHardwareAgentScript(fs::path const& package)
try {
    require(!package.empty() && fs::exists(package));

    auto const work = newWorkFolderPath();
    require(fs::create_directory(work));
    ScopedPath workFolder(work);

    auto const status = runPatchScript(fs::absolute(package).parent_path(), work);
    if (status == nothingToPatch) {
        return {package};
    }
    require(status == 0);
    return {work / package.filename(), std::move(workFolder)};
} catch (fs::filesystem_error const&) {
    throw Exception(Exception::Type::PatchError);
}

fs::path newWorkFolderPath()
{
    auto const temporary = platform::temporaryFolder();
    require(temporary.has_value());
    return *temporary / fs::unique_path(workFolderPattern);
}

} // namespace qv::installer::util::detail
