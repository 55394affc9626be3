#pragma once

// What read aloud leaves out. Each flag drops one kind of content from what is spoken:
// the alt text of pictures, whole figures (picture and caption), tables, note and
// bibliography references, the text of links, and mathematics.
class JQBookSpeechFilterOptions {
public:
  JQBookSpeechFilterOptions() = default;
  JQBookSpeechFilterOptions(bool filterImageAltText, bool filterFigures, bool filterTables, bool filterCitations,
                            bool filterHyperlinks, bool filterMath)
      : imageAltText_(filterImageAltText), figures_(filterFigures), tables_(filterTables), citations_(filterCitations),
        hyperlinks_(filterHyperlinks), math_(filterMath)
  {
  }

  bool filterImageAltText() const { return imageAltText_; }
  bool filterFigures() const { return figures_; }
  bool filterTables() const { return tables_; }
  bool filterCitations() const { return citations_; }
  bool filterHyperlinks() const { return hyperlinks_; }
  bool filterMath() const { return math_; }

  bool operator==(const JQBookSpeechFilterOptions&) const = default;

private:
  bool imageAltText_ = false;
  bool figures_ = false;
  bool tables_ = false;
  bool citations_ = false;
  bool hyperlinks_ = false;
  bool math_ = false;
};
