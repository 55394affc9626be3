#pragma once

#include <optional>
#include <span>
#include <string_view>

// Every breadcrumb the system writes into the crash reporter's log. The name of a case
// is its identifier; it is written as it stands, whatever its length.
#define LEXISHELF_CRASH_LOG_MESSAGES(X) \
  X(app_will_resign_active) \
  X(app_did_become_active) \
  X(app_did_receive_memory_warning) \
  X(reader_present_scrolling_content_guide) \
  X(reader_dismiss_scrolling_content_guide) \
  X(reader_present_toolbars) \
  X(reader_hide_toolbars) \
  X(reader_ui_expanding_tablet) \
  X(reader_ui_collapsing_phone) \
  X(reader_prepare_for_popover_presentation_reader_options) \
  X(reader_prepare_for_popover_presentation_define_lookup) \
  X(reader_prepare_for_popover_presentation_content_controls) \
  X(reader_prepare_for_popover_presentation_content_controls_tooltip) \
  X(reader_prepare_for_popover_presentation_flashcard_deck_chooser) \
  X(reader_present_markup_ui) \
  X(reader_dismiss_markup_ui) \
  X(firestore_write_batch_failure) \
  X(firestore_write_batch_success) \
  X(reader_markup_page_updated) \
  X(markup_cache_setup_for_new_book) \
  X(markup_cache_unable_to_setup_for_new_book) \
  X(markup_cache_setup_for_new_user) \
  X(markup_cache_unable_to_setup_for_new_user) \
  X(markup_cache_unable_to_write_and_clear_cache) \
  X(markup_cache_write_and_clear_cache_successful)

enum class CrashLogMessage {
#define LEXISHELF_CRASH_LOG_CASE(message) message,
  LEXISHELF_CRASH_LOG_MESSAGES(LEXISHELF_CRASH_LOG_CASE)
#undef LEXISHELF_CRASH_LOG_CASE
};

// The line written into the crash reporter's log.
std::string_view name(CrashLogMessage message);
// The case of exactly that name; none for any other text.
std::optional<CrashLogMessage> crashLogMessage(std::string_view name);
// Every case, in catalogue order.
std::span<const CrashLogMessage> allCrashLogMessages();
