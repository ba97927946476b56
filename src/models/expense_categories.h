#pragma once

#include <QStringList>

namespace selvano {

// The ten categories the expense form and the expense list's filter offer, in their order. No
// table stores them, and an edited expense may carry any other text as its category.
const QStringList& expenseCategories();

} // namespace selvano
