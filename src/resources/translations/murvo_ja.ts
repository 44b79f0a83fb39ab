<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja" sourcelanguage="zh_TW">
<context>
    <name>Murvo</name>
    <message>
        <source>設定…</source>
        <translation>設定…</translation>
    </message>
    <message>
        <source>正式郵件</source>
        <translation>フォーマルメール</translation>
    </message>
    <message>
        <source>商務信件格式</source>
        <translation>ビジネスレター形式</translation>
    </message>
    <message>
        <source>隨性聊天</source>
        <translation>カジュアルチャット</translation>
    </message>
    <message>
        <source>口語化輕鬆語氣</source>
        <translation>くだけた口語調</translation>
    </message>
    <message>
        <source>條列筆記</source>
        <translation>箇条書きメモ</translation>
    </message>
    <message>
        <source>條列式重點整理</source>
        <translation>要点を箇条書きに</translation>
    </message>
    <message>
        <source>Vibe Coding</source>
        <translation>Vibe Coding</translation>
    </message>
    <message>
        <source>對 AI 程式助理下指令</source>
        <translation>AI コーディングアシスタントへの指示</translation>
    </message>
    <message>
        <source>翻譯為英文</source>
        <translation>英語に翻訳</translation>
    </message>
    <message>
        <source>自然流暢英文翻譯</source>
        <translation>自然で流暢な英訳</translation>
    </message>
    <message>
        <source>人名</source>
        <translation>人名</translation>
    </message>
    <message>
        <source>品牌 / 產品</source>
        <translation>ブランド / 製品</translation>
    </message>
    <message>
        <source>客戶 / 廠商</source>
        <translation>顧客 / 取引先</translation>
    </message>
    <message>
        <source>技術 / 專業</source>
        <translation>技術 / 専門</translation>
    </message>
    <message>
        <source>地點</source>
        <translation>場所</translation>
    </message>
    <message>
        <source>專案</source>
        <translation>プロジェクト</translation>
    </message>
    <message>
        <source>就緒</source>
        <translation>準備完了</translation>
    </message>
    <message>
        <source>錄音中⋯</source>
        <translation>録音中…</translation>
    </message>
    <message>
        <source>輸入中⋯</source>
        <translation>入力中…</translation>
    </message>
    <message>
        <source>處理中⋯</source>
        <translation>処理中…</translation>
    </message>
    <message>
        <source>錯誤：</source>
        <translation>エラー：</translation>
    </message>
    <message>
        <source>靜音輸入</source>
        <translation>サイレント入力</translation>
    </message>
    <message>
        <source>打開 </source>
        <translation>開く </translation>
    </message>
    <message>
        <source>結束 </source>
        <translation>終了 </translation>
    </message>
    <message>
        <source>檢查更新…</source>
        <translation>アップデートを確認…</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：</source>
        <translation>⚠️ ショートカット一時無効：</translation>
    </message>
    <message>
        <source>，前往處理</source>
        <translation>、対処する</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：「</source>
        <translation>⚠️ ショートカット一時無効：「</translation>
    </message>
    <message>
        <source>」占用安全輸入，先 ⌘Q 結束它再試</source>
        <translation>」がセキュア入力を占有しています。終了してから再試行してください</translation>
    </message>
    <message>
        <source>⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先 ⌘Q 結束瀏覽器再試</source>
        <translation>⚠️ ショートカット一時無効：バックグラウンドのアプリがセキュア入力を占有しています。ブラウザを終了してから再試行してください</translation>
    </message>
    <message>
        <source>麥克風</source>
        <translation>マイク</translation>
    </message>
    <message>
        <source>錄音需要</source>
        <translation>録音に必要</translation>
    </message>
    <message>
        <source>輔助使用</source>
        <translation>アクセシビリティ</translation>
    </message>
    <message>
        <source>快捷鍵與文字插入需要</source>
        <translation>ショートカットと文字入力に必要</translation>
    </message>
    <message>
        <source>螢幕錄製</source>
        <translation>画面収録</translation>
    </message>
    <message>
        <source>螢幕上下文需要</source>
        <translation>画面コンテキストに必要</translation>
    </message>
    <message>
        <source>部分權限未授予</source>
        <translation>一部の権限が許可されていません</translation>
    </message>
    <message>
        <source>前往設定</source>
        <translation>設定を開く</translation>
    </message>
    <message>
        <source>過去一年共 %1 字</source>
        <translation>過去1年間で %1 文字</translation>
    </message>
    <message>
        <source>字</source>
        <translation>文字</translation>
    </message>
    <message>
        <source>無使用</source>
        <translation>使用なし</translation>
    </message>
    <message>
        <source>帳戶</source>
        <translation>アカウント</translation>
    </message>
    <message>
        <source>帳號</source>
        <translation>アカウント</translation>
    </message>
    <message>
        <source>尚未登入</source>
        <translation>未ログイン</translation>
    </message>
    <message>
        <source>已登入</source>
        <translation>ログイン済み</translation>
    </message>
    <message>
        <source>登入</source>
        <translation>ログイン</translation>
    </message>
    <message>
        <source>登出</source>
        <translation>ログアウト</translation>
    </message>
    <message>
        <source>Murvo 用戶</source>
        <translation>Murvo ユーザー</translation>
    </message>
    <message>
        <source>管理你的登入狀態</source>
        <translation>ログイン状態を管理します</translation>
    </message>
    <message>
        <source>新版本 v%1 下載中…</source>
        <translation>v%1 をダウンロード中…</translation>
    </message>
    <message>
        <source>新版本下載中…</source>
        <translation>新しいバージョンをダウンロード中…</translation>
    </message>
    <message>
        <source>↻ 重新啟動更新到 v%1</source>
        <translation>↻ 再起動して v%1 にアップデート</translation>
    </message>
    <message>
        <source>↻ 重新啟動以完成更新</source>
        <translation>↻ 再起動してアップデートを完了</translation>
    </message>
    <message>
        <source>重新啟動中…</source>
        <translation>再起動中…</translation>
    </message>
    <message>
        <source>正在檢查更新…</source>
        <translation>アップデートを確認中…</translation>
    </message>
    <message>
        <source>更新已就緒</source>
        <translation>アップデートの準備ができました</translation>
    </message>
    <message>
        <source>v%1 已準備好，重新啟動即可完成更新。</source>
        <translation>v%1 の準備ができました。再起動するとアップデートが完了します。</translation>
    </message>
    <message>
        <source>安裝沒有完成，請再試一次。</source>
        <translation>インストールが完了しませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>正在下載更新</source>
        <translation>アップデートをダウンロード中</translation>
    </message>
    <message>
        <source>正在準備更新…</source>
        <translation>アップデートを準備中…</translation>
    </message>
    <message>
        <source>v%1 已準備好安裝，重新啟動即可完成。</source>
        <translation>v%1 をインストールする準備ができました。再起動すると完了します。</translation>
    </message>
    <message>
        <source>已是最新版本</source>
        <translation>最新バージョンです</translation>
    </message>
    <message>
        <source>%1 %2 是目前最新的版本。</source>
        <translation>%1 %2 は最新のバージョンです。</translation>
    </message>
    <message>
        <source>無法檢查更新</source>
        <translation>アップデートを確認できません</translation>
    </message>
    <message>
        <source>無法完成更新</source>
        <translation>アップデートを完了できません</translation>
    </message>
    <message>
        <source>重新啟動</source>
        <translation>再起動</translation>
    </message>
    <message>
        <source>重試</source>
        <translation>再試行</translation>
    </message>
    <message>
        <source>知道了</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>新版本 v%1 已就緒</source>
        <translation>新しいバージョン v%1 の準備ができました</translation>
    </message>
    <message>
        <source>新版本已就緒</source>
        <translation>新しいバージョンの準備ができました</translation>
    </message>
    <message>
        <source>下載完成後，會在你離開電腦時自動重新啟動</source>
        <translation>ダウンロード後、コンピュータから離れている間に自動で再起動します</translation>
    </message>
    <message>
        <source>重新啟動即可完成更新，只需幾秒鐘</source>
        <translation>再起動するとアップデートが完了します（数秒で終わります）</translation>
    </message>
    <message>
        <source>立即重新啟動</source>
        <translation>今すぐ再起動</translation>
    </message>
    <message>
        <source>有新版本可用</source>
        <translation>新しいバージョンがあります</translation>
    </message>
    <message>
        <source>正在準備更新⋯</source>
        <translation>アップデートを準備中⋯</translation>
    </message>
    <message>
        <source>新版本已準備好，重新啟動即可完成更新</source>
        <translation>新しいバージョンの準備ができました。再起動するとアップデートが完了します</translation>
    </message>
    <message>
        <source>目前版本 %1 已不再支援，請更新至 %2 以繼續使用 Murvo Voice。</source>
        <translation>バージョン %1 はサポートが終了しました。Murvo Voice を引き続き使うには %2 にアップデートしてください。</translation>
    </message>
    <message>
        <source>用戶</source>
        <translation>ユーザー</translation>
    </message>
    <message>
        <source>登入 / 註冊</source>
        <translation>ログイン / 登録</translation>
    </message>
    <message>
        <source>字典</source>
        <translation>辞書</translation>
    </message>
    <message>
        <source>新增單字</source>
        <translation>単語を追加</translation>
    </message>
    <message>
        <source>加入專有名詞並分類，提升語音辨識準確度</source>
        <translation>固有名詞を追加して分類し、音声認識の精度を高めます</translation>
    </message>
    <message>
        <source>搜尋詞彙…</source>
        <translation>単語を検索…</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>すべて</translation>
    </message>
    <message>
        <source>未分類</source>
        <translation>未分類</translation>
    </message>
    <message>
        <source>新增分類</source>
        <translation>カテゴリを追加</translation>
    </message>
    <message>
        <source>編輯名稱</source>
        <translation>名前を編集</translation>
    </message>
    <message>
        <source>刪除分類</source>
        <translation>カテゴリを削除</translation>
    </message>
    <message>
        <source>分類</source>
        <translation>カテゴリ</translation>
    </message>
    <message>
        <source>刪除</source>
        <translation>削除</translation>
    </message>
    <message>
        <source>輸入詞彙</source>
        <translation>単語を入力</translation>
    </message>
    <message>
        <source>新增</source>
        <translation>追加</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>搜尋「%1」</source>
        <translation>「%1」を検索</translation>
    </message>
    <message>
        <source>找不到「%1」</source>
        <translation>「%1」は見つかりません</translation>
    </message>
    <message>
        <source>嘗試其他關鍵字</source>
        <translation>別のキーワードをお試しください</translation>
    </message>
    <message>
        <source>分類讓詞彙更好管理</source>
        <translation>カテゴリで単語を整理できます</translation>
    </message>
    <message>
        <source>拖曳詞彙到此分類，或新增時選擇分類</source>
        <translation>単語をこのカテゴリにドラッグするか、追加時にカテゴリを選んでください</translation>
    </message>
    <message>
        <source>讓語音辨識認得你的專屬詞彙</source>
        <translation>音声認識にあなただけの言葉を覚えさせましょう</translation>
    </message>
    <message>
        <source>加入品牌名、人名、專業術語等，提升辨識準確度</source>
        <translation>ブランド名、人名、専門用語などを追加して認識精度を高めます</translation>
    </message>
    <message>
        <source>最新優先</source>
        <translation>新しい順</translation>
    </message>
    <message>
        <source>最舊優先</source>
        <translation>古い順</translation>
    </message>
    <message>
        <source>名稱 A → Z</source>
        <translation>名前 A → Z</translation>
    </message>
    <message>
        <source>名稱 Z → A</source>
        <translation>名前 Z → A</translation>
    </message>
    <message>
        <source>變更無法儲存，請再試一次</source>
        <translation>変更を保存できませんでした。もう一度お試しください。</translation>
    </message>
    <message>
        <source>字典裡已經有這個詞彙</source>
        <translation>この単語はすでに辞書にあります。</translation>
    </message>
</context>
</TS>
