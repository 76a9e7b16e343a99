#pragma once
// The figures of the benchmark suite. Each prints its table row (or a row that
// says why it could not be had) and cleans up what it made under the work folder.
#include <string>

struct BenchSettings {
  std::string work;  // scratch folder, emptied by each figure
  int runs;          // timed pairs per figure
};

void FigureCountingPass(const BenchSettings& settings);
void FigureCopyingPassSmallFiles(const BenchSettings& settings);
void FigureCopyingPassLargeFiles(const BenchSettings& settings);
void FigureCopyingOntoExistingFiles(const BenchSettings& settings);
void FigureRollback(const BenchSettings& settings);
void FigureUninstallRun(const BenchSettings& settings);
void FigureStartUp(const BenchSettings& settings);
void FigureWizardPass(const BenchSettings& settings);
void FigureWizardResources(const BenchSettings& settings);
// Closes the wizard window the wizard figures opened in this process.
void EndWizard();
