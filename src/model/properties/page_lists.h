#pragma once
// The page's names that the inspector's pick lists show, each followed by
// CR LF, in component order.
#include <string>

namespace mardelle {

class TMainWebForm;

// Every named object of the page.
std::string ComponentList(const TMainWebForm* page);
// The page's queries.
std::string QueryList(const TMainWebForm* page);
// The field names of the page's table or query of that exact name: its
// persistent fields, else the columns the database describes (the data set
// is never run). Empty for any other object, no page or a failure.
std::string GetDataSetFieldNames(const TMainWebForm* page, const std::string& dataSetName);

}  // namespace mardelle
