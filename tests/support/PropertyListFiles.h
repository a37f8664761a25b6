#pragma once

#include <cstddef>
#include <string>

// Property lists that another writer may leave in a preference domain. Each holds the text "kept" under "Other",
// which no write may lose.
namespace qv::test {

/// A binary property list, which preference domains here do not read.
std::string binaryPropertyList();

/// An XML property list of `count` containers: the top and empty lists.
std::string propertyListOfContainers(std::size_t count);

/// An XML property list whose dictionaries nest `depth` deep, the top counting as one.
std::string nestedPropertyList(std::size_t depth);

/// An XML property list of two containers whose comment and CDATA section hold "<dict>" and "<array>" `count` times
/// each.
std::string propertyListWithTagsInText(std::size_t count);

/// An XML property list whose note holds `count` character references, followed by `padding` letters.
std::string propertyListWithReferences(std::size_t count, std::size_t padding = 0);

/// An XML property list with a list of `texts` texts, each of `referencesEach` character references.
std::string propertyListWithReferencesInTexts(std::size_t texts, std::size_t referencesEach);

/// An XML property list whose note is a CDATA section of `count` ampersands, each of which the reader decodes as a
/// reference.
std::string propertyListWithAmpersandsInCdata(std::size_t count);

} // namespace qv::test
