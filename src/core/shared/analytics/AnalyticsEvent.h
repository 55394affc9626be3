#pragma once

#include <optional>
#include <span>
#include <string_view>

// Every usage event the system can report. The name of a case is its identifier,
// character for character: it is the event name on the wire and is not restyled.
// Lexivane reports many of these by name through AppAnalytics; the catalogue holds them
// all so that those names are accepted. No name is longer than the service's 40
// characters.
#define LEXISHELF_ANALYTICS_EVENTS(X) \
  /* Sign-in and account */ \
  X(signin_create_account) X(signin_help_show) X(signin_help_yes_link) X(signin_help_no_link) \
  X(signin_help_forgot_password) X(signin_forgot_password) X(signin_help_contact_support) \
  X(terms_of_use_declined) X(user_sign_out) X(user_sign_in) \
  /* Library and book cards */ \
  X(book_show_three_dot_menu) X(book_download_error) X(book_download_avg_speed) X(library_show_list_view) \
  X(library_show_grid_view) X(book_delete) X(library_show_filter_menu) X(library_show_sort_menu) \
  X(library_show_options) X(library_filter) X(library_sort) X(library_help_how_to) X(explore_library) \
  X(view_all_title) X(book_info) X(a11y_claims) X(whats_new) X(collections_show) X(collections_select) \
  X(explore_menu) \
  /* Main menu */ \
  X(main_menu_open) X(main_menu_sign_out) X(main_menu_how_to) X(main_menu_about) X(main_menu_rate_app) \
  X(main_menu_support_contact) X(main_menu_support_articles) X(main_menu_sync_books) \
  X(main_menu_highlighters) X(main_menu_sharing) X(main_menu_my_account) X(main_menu_delete_account) \
  /* Search */ \
  X(search_open) X(search_perform) X(search_scope_library) X(search_scope_book) X(search_scope_book_contents) \
  X(search_scope_book_contents_navigate) X(search_scope_book_figures) X(search_scope_book_figures_navigate) \
  X(search_scope_book_workbook) X(search_scope_book_workbook_navigate) X(search_scope_book_recent_search) \
  X(search_scope_book_TOC) \
  /* Reader */ \
  X(book_view_memory_warning) X(dash_scroll_mode) X(toc_show) X(notebook_show) X(figures_show) \
  X(flashcards_show) X(more_show) X(scrubber_change) X(font_decrease) X(font_increase) X(fit_to_screen) \
  X(bookmark_add) X(page_load_limit_exceeded) X(page_load_avg_speed) X(book_goto_page) X(bookmark_select) \
  X(show_survey) X(cscroll_on) X(cscroll_off) X(jump_previous) X(jump_next) X(facing_pages_on) \
  X(facing_pages_off) X(arrow_L) X(arrow_R) X(page_vertical) X(page_horizontal) X(reader_how_to_guide) \
  X(reader_feedback) X(reader_myaccount) X(reader_annotation_metrics) \
  /* Read-aloud */ \
  X(tts_speed) X(tts_play) X(tts_pause) X(tts_stop) X(tts_recenter) X(tts_play_from_location) \
  X(tts_play_next_page) X(tts_device_utterance_finished) X(tts_cloud_utterance_finished) \
  X(tts_cloud_utterance_synthesized) \
  /* Selection, highlights and highlighters */ \
  X(highlight_make) X(note_make) X(dictionary_lookup) X(selection_copy) X(highlight_copy) \
  X(highlight_color_change) X(highlight_fast) X(highlight_delete) X(highlighter_settings) X(highlighter_add) \
  X(highlighter_edit_name) X(highlighter_manage_delete) \
  /* Content controls (reader display settings) */ \
  X(CC_Reset) X(CC_Open) X(CC_Selected) X(CC_size) X(CC_font) X(CC_mode) X(CC_height) X(CC_margin) \
  /* Notebook, figures and table of contents */ \
  X(notebook_select) X(notebook_edit) X(notebook_gotobook) X(notebook_filter) X(figures_select) \
  X(figures_gotobook) X(toc_select) X(toc_gotobook) X(toc_navigate) X(toc_expand) X(toc_collapse) \
  /* Review mode and outcomes */ \
  X(reviewmode_opened) X(reviewmode_started) X(reviewmode_completed) X(reviewmode_abandoned) \
  X(review_prompt_request) X(outcome_reported) \
  /* Flashcards */ \
  X(flashcards_deck_create) X(flashcards_card_create) X(flashcards_frontback_toggle) \
  X(flashcards_create_keyboard) X(flashcards_goto_reader) X(flashcards_edit_card) X(flashcards_filter_all) \
  X(flashcards_filter_weak) X(flashcards_deck) X(flashcards_study) X(flashcards_flipcard) \
  X(flashcards_image_keyboard) X(flashcards_add_image) X(flashcards_image_reader) X(flashcards_deck_reader) \
  X(flashcards_deckcreate_reader) \
  /* Page markup */ \
  X(markupEnabled) X(markupToolChanged) X(markupUndo) X(markupRedo) X(markup_stats_for_reader_session) \
  X(firestore_insufficient_permissions_error) \
  /* Data, synchronisation and application health */ \
  X(legacy_data_migration) X(legacy_data_migration_error) X(activityservice_error) X(note_sync_error) \
  X(note_sync_data_loss) X(note_sync_bad_data) X(access_control_error) X(app_exception) X(app_version) \
  X(os_version) X(app_memory_pressure_warning) X(app_memory_pressure_critical) X(app_memory_pressure_normal)

enum class AnalyticsEvent {
#define LEXISHELF_ANALYTICS_CASE(event) event,
  LEXISHELF_ANALYTICS_EVENTS(LEXISHELF_ANALYTICS_CASE)
#undef LEXISHELF_ANALYTICS_CASE
};

// The name sent to the analytics service.
std::string_view name(AnalyticsEvent event);
// The case of exactly that name (case-sensitive, whole text); none for any other text.
std::optional<AnalyticsEvent> analyticsEvent(std::string_view name);
// Every case, in catalogue order.
std::span<const AnalyticsEvent> allAnalyticsEvents();
