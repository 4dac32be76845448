// The content-import steps of the data and statistics families:
//   "title data"  — content/title/<key>.json → one title-data key each (schedule dates shifted)
//   "statistics"  — content/economy/statistics.json → statistic definitions (create, or update
//                   an existing one)
// Both go through the services the Admin API uses and can be re-run.
#pragma once

namespace Backend {

class ContentImporter;

void RegisterTitleImportSteps(ContentImporter& importer);

}  // namespace Backend
