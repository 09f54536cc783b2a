#pragma once

#include "AddOnCatalogue.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

class AppContext;
class HttpClient;

// The add-ons page's logic: loading the catalogue, downloading an add-on into bin/add-ons and
// the lines that adding it to the hosts file appends to the editor's text.
class AddOns : public QObject {
    Q_OBJECT
public:
    AddOns(AppContext& ctx, HttpClient& client, QObject* parent = nullptr);

    // Loads the catalogue (the page is entered while it is not loaded, or Reload). Does
    // nothing while a load is under way or once one has succeeded. Ends in catalogueLoaded()
    // or, with the status CantDownloadAddOns_List shown, in catalogueFailed().
    void downloadAddOns();
    bool AddOnsLoaded() const { return m_loaded; }
    bool loading() const { return m_loading; }
    const AddOnCatalogue& catalogue() const { return m_catalogue; }

    // bin/add-ons/ + the record's file name; its presence decides the buttons (download while
    // it is missing, add to hosts once it exists).
    QString downloadedPath(const AddOnRecord& record) const;
    bool isDownloaded(const AddOnRecord& record) const;

    // The captions the page shows: "Featured: " + title for the featured add-on (also the
    // title its header line carries), "by: " + author for either.
    QString featuredTitle(const AddOnRecord& record) const;
    QString authorCaption(const AddOnRecord& record) const;
    // The author label was clicked: opens the author link, when there is one.
    void openAuthorLink(const AddOnRecord& record);

    // Downloads the add-on into bin/add-ons, showing DownloadingAddOn, then AddOnDownloaded or
    // CantDownloadAddOn; ends in downloadFinished(). A failed download leaves no file. Does
    // nothing for a record that is not downloadable or already being downloaded.
    void download(const AddOnRecord& record);
    bool downloading(const AddOnRecord& record) const;

    // Add to hosts. editorLines is the editor's text after it was filled from the hosts file;
    // the result is what to append to it: an empty line when its last line is not empty, the
    // header "# " + ImportedAddOn + ": " + the title as the page shows it, then the downloaded
    // file's lines unchanged. Shows AddOnImported. The caller then brings the editor up and sets
    // its import mark. A downloaded file that cannot be read is reported (nothing to append).
    std::optional<TextLines> addToHosts(const AddOnRecord& record, bool featured,
                                        const TextLines& editorLines);

signals:
    void catalogueLoaded();
    // The load failed: text (CantDownloadAddOns_List) goes into the loading box, whose Reload
    // button is shown.
    void catalogueFailed(const QString& text);
    // A download of fileName ended; on success its buttons swap.
    void downloadFinished(const QString& fileName, bool ok);

private:
    AppContext& m_ctx;
    HttpClient& m_client;
    AddOnCatalogue m_catalogue;
    QSet<QString> m_downloading;
    bool m_loaded = false;
    bool m_loading = false;
};
